#pragma once

// The class identifier under which the tag-reader control is registered in "controls.ini".
inline constexpr const char *VqtReadingClassId = "{9D3F6A27-4C81-4E5B-A0D2-7B1E3C95F468}";
