#pragma once

// The class identifier under which the punch-station control is registered in "controls.ini".
inline constexpr const char *KdCommClassId = "{5B8E2C41-7D3A-4F6E-9C1B-2A4D6E8F0B13}";
