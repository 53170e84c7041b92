/* Resource identifiers of the information window's pictures in vesk.exe. */
#pragma once
#define VESK_ABOUT_PICTURE 101
#define VESK_ABOUT_ICON 101
