#pragma once

// Blocks the calling thread for the given time; 0 only yields the processor.
void Sleep(unsigned milliseconds);
