#include "FileExpression.h"

namespace {

// Date, "_", time, "_", recording code: the part every pattern shares.
constexpr char kStamp[] =
    R"((19|20)\d{2}(0[1-9]|1[012])(0[1-9]|1[0-9]|2[0-9]|3[01])_(0[0-9]|1[0-9]|2[0-3])([0-5][0-9])([0-5][0-9])_([EIPU][NVRS][FTKR])_)";

}  // namespace

FileExpression::FileExpression()
    : aviPattern(QLatin1String(kStamp) + QLatin1String("([12345]).avi"))
    , mp4Pattern(QLatin1String(kStamp) + QLatin1String("([12345]).mp4"))
    , aviTwoNumberPattern(QLatin1String(kStamp) + QLatin1String("([12345])_([12345]).avi"))
    , mp4ChannelOnePattern(QLatin1String(kStamp) + QLatin1String("[1].mp4"))
{
}
