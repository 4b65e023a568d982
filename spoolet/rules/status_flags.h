// The printer and job status flags the monitor shows, with their spooler values.
#pragma once

#include <cstdint>

namespace vorlane::spoolet {

namespace printer_status {
inline constexpr std::uint32_t PAUSED = 0x1;
inline constexpr std::uint32_t ERROR = 0x2;
inline constexpr std::uint32_t PENDING_DELETION = 0x4;
inline constexpr std::uint32_t PAPER_JAM = 0x8;
inline constexpr std::uint32_t PAPER_OUT = 0x10;
inline constexpr std::uint32_t MANUAL_FEED = 0x20;
inline constexpr std::uint32_t PAPER_PROBLEM = 0x40;
inline constexpr std::uint32_t OFFLINE = 0x80;
inline constexpr std::uint32_t IO_ACTIVE = 0x100;
inline constexpr std::uint32_t BUSY = 0x200;
inline constexpr std::uint32_t PRINTING = 0x400;
inline constexpr std::uint32_t OUTPUT_BIN_FULL = 0x800;
inline constexpr std::uint32_t NOT_AVAILABLE = 0x1000;
inline constexpr std::uint32_t WAITING = 0x2000;
inline constexpr std::uint32_t PROCESSING = 0x4000;
inline constexpr std::uint32_t INITIALIZING = 0x8000;
inline constexpr std::uint32_t WARMING_UP = 0x10000;
inline constexpr std::uint32_t TONER_LOW = 0x20000;
inline constexpr std::uint32_t NO_TONER = 0x40000;
inline constexpr std::uint32_t PAGE_PUNT = 0x80000;
inline constexpr std::uint32_t USER_INTERVENTION = 0x100000;
inline constexpr std::uint32_t OUT_OF_MEMORY = 0x200000;
inline constexpr std::uint32_t DOOR_OPEN = 0x400000;
} // namespace printer_status

namespace job_status {
inline constexpr std::uint32_t PAUSED = 0x1;
inline constexpr std::uint32_t ERROR = 0x2;
inline constexpr std::uint32_t DELETING = 0x4;
inline constexpr std::uint32_t SPOOLING = 0x8;
inline constexpr std::uint32_t PRINTING = 0x10;
inline constexpr std::uint32_t OFFLINE = 0x20;
inline constexpr std::uint32_t PAPEROUT = 0x40;
inline constexpr std::uint32_t USER_INTERVENTION = 0x400;
} // namespace job_status

} // namespace vorlane::spoolet
