#pragma once

// Language texts of the register.
constexpr int TEXT_WAIT = 63364;
constexpr int TEXT_FETCHING_CLUBS = 63368;
constexpr int TEXT_FETCHING_PERSONS = 63369;
constexpr int TEXT_FETCHING_EVENTS = 63370;
constexpr int TEXT_UPGRADE_FAILED = 63417;
constexpr int TEXT_UPDATING_CLUBS = 63419;
constexpr int TEXT_UPDATING_PERSON_TYPES = 63468;
constexpr int TEXT_DELETING_CLUBS = 63469;
constexpr int TEXT_UPGRADING_DATABASE = 63495;
constexpr int TEXT_IMPORT_FAILED = 63317;
constexpr int TEXT_STORING_PERSONS = 63321;
constexpr int TEXT_STORING_CLUBS = 63323;
constexpr int TEXT_IMPORT_CANCELLED = 63325;
constexpr int TEXT_LOADING_CLUBS = 63464;
constexpr int TEXT_LOADING_PERSONS = 63465;
constexpr int TEXT_MALFORMED_IMPORT_LINES = 64100;
constexpr int TEXT_EXPORT_FAILED = 63512;
