/*
 * Holds one manager, built on the first call and shared afterwards.
 */
#include "UMessageBus.h"

TMessageManager &TMessageManager::DefaultManager()
{
    static TMessageManager manager;
    return manager;
}
