#ifndef MCUTYPES_H
#define MCUTYPES_H

#include <QMetaType>

#include <cstdint>

// Records that travel with MCU messages. The unit is 32-bit ARM while the
// tests run on 64-bit hosts, so every field has a fixed width and the sizes
// are checked here.

// One message of the MCU service, passed by value through signals. The
// library relays it whole; a vehicle-module frame starts at data[0], byte 12
// of the record.
typedef struct tag_MCUSRV_TO_MAIN_APP_T
{
    uint8_t head[12];
    uint8_t data[256];
} MCUSRV_TO_MAIN_APP_T;

// What the reverse view asks to send on the CAN bus: count items follow,
// only the low byte of each is sent, and never more than the two held here.
typedef struct tag_CAN_TX_DATA_BUFFER
{
    uint32_t count;
    uint32_t item[2];
} CAN_TX_DATA_BUFFER;

// The MCU's steering-wheel key-study report; relayed whole, not read here.
typedef struct tag_MCU_STEER_KEY_STUDY_DATA
{
    uint8_t data[32];
} MCU_STEER_KEY_STUDY_DATA;

static_assert(sizeof(MCUSRV_TO_MAIN_APP_T) == 268, "MCU message must be 268 bytes");
static_assert(sizeof(CAN_TX_DATA_BUFFER) == 12, "CAN transmit record must be 12 bytes");
static_assert(sizeof(MCU_STEER_KEY_STUDY_DATA) == 32, "key-study record must be 32 bytes");

Q_DECLARE_METATYPE(MCUSRV_TO_MAIN_APP_T)
Q_DECLARE_METATYPE(CAN_TX_DATA_BUFFER)
Q_DECLARE_METATYPE(MCU_STEER_KEY_STUDY_DATA)

#endif
