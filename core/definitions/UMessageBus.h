#pragma once
// A small synchronous message bus. Handlers subscribe to one message class
// and get an id; unsubscribing by id is allowed at any time, also from inside
// a handler while a message is being delivered.

#include <QObject>

#include <functional>
#include <map>
#include <typeindex>
#include <vector>

class TMessageManager
{
public:
    template <class M>
    using Handler = std::function<void(QObject *sender, const M &message)>;

    static TMessageManager &DefaultManager();

    template <class M>
    int SubscribeToMessage(Handler<M> handler)
    {
        const int id = ++m_lastId;
        m_subscriptions.emplace(id, Subscription{std::type_index(typeid(M)),
                                                 [handler](QObject *sender, const void *message) {
                                                     handler(sender, *static_cast<const M *>(message));
                                                 }});
        return id;
    }

    void Unsubscribe(int id) { m_subscriptions.erase(id); }

    // Delivers to every handler of M subscribed when the call starts and still
    // subscribed when its turn comes, in subscription order.
    template <class M>
    void SendMessage(QObject *sender, const M &message)
    {
        deliver(std::type_index(typeid(M)), sender, &message);
    }

    int SubscriptionCount() const { return int(m_subscriptions.size()); }

private:
    struct Subscription {
        std::type_index type;
        std::function<void(QObject *, const void *)> call;
    };

    void deliver(std::type_index type, QObject *sender, const void *message)
    {
        std::vector<int> ids;
        for (const auto &entry : m_subscriptions)
            if (entry.second.type == type)
                ids.push_back(entry.first);
        for (int id : ids) {
            auto it = m_subscriptions.find(id);
            if (it == m_subscriptions.end())
                continue; // unsubscribed by an earlier handler
            auto call = it->second.call; // the handler may unsubscribe itself
            call(sender, message);
        }
    }

    std::map<int, Subscription> m_subscriptions;
    int m_lastId = 0;
};
