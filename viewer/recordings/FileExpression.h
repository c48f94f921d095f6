#pragma once

#include <QString>

// The four recording-name patterns (Perl-compatible, searched, not
// anchored, case-sensitive).  The dot before the extension is deliberately
// left unescaped: the cameras' tools accept any one character there, so
// 20230415_093012_INF_1_avi.avi is a recording too.  One record serves the
// recording list and the card browser; it holds nothing else.
struct FileExpression
{
    FileExpression();

    QString aviPattern;            // ..._CODE_N.avi
    QString mp4Pattern;            // ..._CODE_N.mp4
    QString aviTwoNumberPattern;   // ..._CODE_N_M.avi
    QString mp4ChannelOnePattern;  // ..._CODE_1.mp4 (cards of the per-camera file models)
};
