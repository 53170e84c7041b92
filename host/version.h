/* The program's version; read by the code and by the version resource. */
#pragma once
#define VESK_VERSION_MAJOR 1
#define VESK_VERSION_MINOR 20
#define VESK_VERSION_REVISION 71
#define VESK_VERSION_TEXT "1.20.0.71"
