#ifndef STEERKEYSTUDYCMDTYPE_H
#define STEERKEYSTUDYCMDTYPE_H

// The framework's key-study commands for the steering-wheel remote. The
// values are the MCU firmware's; the MCU link passes them through.
enum STEER_KEY_STUDY_CMD_TYPE : int {};

#endif
