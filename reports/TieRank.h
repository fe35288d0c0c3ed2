#pragma once

#include <string>

// Rank by position in a course with ties: a row whose result text equals that of the row before it
// shares the rank of the first row of the tie, and the next different result is ranked by its
// position (1, 1, 3). Every row takes a position, whether it is ranked or not.
class CTieRank
{
public:
    // The rank of a row with this result at the current position.
    int Rank(const std::string &result);
    // To the next row; this row's result becomes the previous one.
    void Next(const std::string &result);
    // To the next row, keeping the previous result (a row left out of the list).
    void Skip() { ++m_position; }

    // 0 for the first row of the course.
    int GetPosition() const { return m_position; }

private:
    int m_position = 0;
    int m_ties = 0;
    std::string m_previous;
};
