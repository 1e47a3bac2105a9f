// Resource identifiers of the module: the property page's dialog, its title and its controls.
#pragma once

#define IDD_ZORVA_PROPERTIES 102
#define IDS_ZORVA_PROPERTIES_TITLE 103
#define IDC_NOTICE_TOP 1007
#define IDC_NOTICE_BOTTOM 1008
#define IDC_VERSION 1012
#define IDC_BITRATE 1017
#define IDC_HEADER_ADTS 1018
#define IDC_HEADER_ADIF 1019
#define IDC_STEREO_MONO 1020
#define IDC_STEREO_LR 1021
#define IDC_STEREO_MS 1022
#define IDC_STEREO_JOINT 1023
#define IDC_PROFILE_MAIN 1024
#define IDC_PROFILE_LC 1025
#define IDC_PROFILE_SSR 1026
#define IDC_PROFILE_LTP 1027
