#pragma once

#include <QByteArray>

// AES in CBC mode with ISO/IEC 7816-4 padding (one 0x80 byte, then zeros to
// the block size), over OpenSSL's libcrypto.  The map page is stored
// enciphered with it; the build enciphers the page with the same class.
// Only AES-128 and CBC are used by the program, so only they exist here.
class QAESEncryption
{
public:
    enum Aes { AES_128 };
    enum Mode { CBC };
    enum Padding { ISO };

    static constexpr int kBlockSize = 16;
    static constexpr int kKeySize = 16;

    QAESEncryption(Aes level, Mode mode, Padding padding, const QByteArray& key, const QByteArray& iv);

    // Deciphered bytes with the padding still on; empty when the key or
    // the vector is not 16 bytes long, the input is not whole blocks, or
    // libcrypto fails.
    QByteArray decode(const QByteArray& rawText) const;
    // Padded and enciphered bytes; empty on the same faults.
    QByteArray encode(const QByteArray& plainText) const;

    // The bytes without their ISO pad; bytes that end in no pad come back
    // unchanged.
    static QByteArray removePadding(const QByteArray& padded);

private:
    QByteArray run(const QByteArray& input, bool encipher) const;

    QByteArray key;
    QByteArray iv;
};
