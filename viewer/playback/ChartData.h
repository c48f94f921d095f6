#pragma once

// One G-sensor sample of the chart: the number of its text frame in the
// recording and the three axis values.  A plain value.
class ChartData
{
public:
    ChartData(int index, float x, float y, float z);

    int GetIndex() const { return index; }
    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetZ() const { return z; }

private:
    int index;
    float x;
    float y;
    float z;
};
