#pragma once
// Every header of core/data/kit includes this one first. The kit hands out
// statement texts, queries, binds and transactions: only data code may hold
// them. A data library gets the definition below by linking the CMake target
// pardexa_data_kit; a window library links pardexa_data alone and so fails
// here, at compile time, when one of its files includes a kit header.

#ifndef PARDEXA_DATA_KIT
#error "core/data/kit is the data layer's SQL kit: only data code (a library linking pardexa_data_kit) may include it. Windows call the operations of TMyDataModule or of their subsystem's data class."
#endif
