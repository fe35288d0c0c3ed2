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
