#pragma once
// Special folders by their Windows CSIDL numbers, mapped onto the desktop's
// standard folders; and the folder where the utility classes keep their
// configuration (registry store, INI files named without a folder).
#include <QString>

// CSIDL numbers known here (the others give an empty text).
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005; // documents
constexpr int CSIDL_MYMUSIC = 0x000d;
constexpr int CSIDL_MYVIDEO = 0x000e;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_TEMPLATES = 0x0015;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_INTERNET_CACHE = 0x0020;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
// Flags that may be added to a CSIDL: create the folder when it is missing;
// give the path without looking whether the folder exists.
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_DONT_VERIFY = 0x4000;
constexpr int CSIDL_FLAG_MASK = 0xFF00;

// The folder's path, or "" for an unknown CSIDL, a folder that does not
// exist (unless asked not to look or to create it) or any other failure.
QString QELGETFOLDERPATH(int csidl);

// The configuration folder: $TALVOR_CONFIG_DIR, else the one set here, else
// the desktop's configuration folder + "/Talvor".
QString utilConfigFolder();
void setUtilConfigFolder(const QString& folder);
