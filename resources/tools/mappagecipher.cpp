// Enciphers the map page for the resource folder:
//   mappagecipher KEY_HEX IV_HEX PAGE.html OUT
// with the class the viewer deciphers it with (AES-128, CBC, ISO padding).

#include "QAESEncryption.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s KEY_HEX IV_HEX PAGE OUT\n", argv[0]);
        return 2;
    }
    const QByteArray key = QByteArray::fromHex(argv[1]);
    const QByteArray iv = QByteArray::fromHex(argv[2]);
    QFile in(QString::fromLocal8Bit(argv[3]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[3]);
        return 1;
    }
    const QByteArray page = in.readAll();
    // The viewer takes the page up to its first zero byte.
    if (page.isEmpty() || page.contains('\0')) {
        std::fprintf(stderr, "%s: %s is empty or holds a zero byte\n", argv[0], argv[3]);
        return 1;
    }
    const QByteArray block = QAESEncryption(QAESEncryption::AES_128, QAESEncryption::CBC,
                                            QAESEncryption::ISO, key, iv)
                                 .encode(page);
    if (block.isEmpty()) {
        std::fprintf(stderr, "%s: the key and the vector must be 16 bytes of hex\n", argv[0]);
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[4]));
    if (!out.open(QIODevice::WriteOnly) || out.write(block) != block.size() || !out.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[4]);
        return 1;
    }
    return 0;
}
