#pragma once
// The kit's own boot-loader transfer over any adaptor: ".bin"-form packages block by block
// (BlockNetworkTransfer), ".pak"/".pk2" packages in the same form from their own header
// (PakNetworkTransfer) and ".nfp" packages with local and extension images
// (NfpNetworkTransfer). Packages are checked by the transport library's reader before the
// first switch command is sent. A failure names its cause with the kit's firmware code
// (200 + the transport library's code), as the serial path does.
#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

#include "vxdsfirmware.h"

class IDataStreamReadWrite;

class NetworkTransferBase
{
public:
    struct Block
    {
        quint32 offset = 0;
        quint32 length = 0;
        QByteArray code; // "boot", "kern", "flah", "appl"
        quint32 number = 0;
        quint32 kind = 0;
    };

    virtual ~NetworkTransferBase() = default;
    // Told of each step as it begins: block index, block kind (as the status names it), step.
    using StepSink = std::function<void(int, int, int)>;

    bool setup(const QString &path, IDataStreamReadWrite *adaptor, UpdateStatus *status,
               int frameSize, StepSink onStep = StepSink());
    bool run();

    int frameSize() const { return m_frameSize; }
    // 0 after a success; else 209 package refused, 211 no or a wrong answer, 213 the reader
    // reported an error while writing, 214 nothing to send, 215 the file cannot be opened.
    int error() const { return m_error; }
    bool switched() const { return m_switched; }
    const QVector<Block> &blocks() const { return m_blocks; }

    // One parameter exchange: the result code of a valid reply, '1' for anything else.
    char exchange(const QByteArray &text);
    // "@NextDown"/"@NextBlock": 0x06, or a valid reply frame with result "0".
    bool nextExchange(const QByteArray &text);

protected:
    virtual bool buildBlocks() = 0;
    virtual bool sendBlocks() = 0;
    virtual const char *openingName() const = 0;
    virtual QByteArray openingCommand() const = 0;
    virtual QByteArray fileType(const Block &b) const = 0;
    bool sendBlock(int k);
    bool readExactly(char *buffer, int n, int timeoutMs);
    // Records the first cause of a failure; returns false for the caller to pass on.
    bool fail(int code);
    bool readByte(char &c, int timeoutMs);
    // Drops what is buffered; waits for a quiet gap unless answersLeft "<" were among it.
    void drain(int answersLeft);

    QString m_path;
    IDataStreamReadWrite *m_adaptor = nullptr;
    UpdateStatus *m_status = nullptr;
    StepSink m_onStep;
    int m_frameSize = 512;
    QByteArray m_file;
    QVector<Block> m_blocks;
    bool m_switched = false;
    int m_error = 0;

private:
    bool paramStep(int k);
    bool dataStep(int k);
    void setPhase(int phase, int progress);
    void setProgress(int phase, int progress);
};

class BlockNetworkTransfer : public NetworkTransferBase
{
protected:
    bool buildBlocks() override;
    bool sendBlocks() override;
    const char *openingName() const override { return "~upGrade~"; }
    QByteArray openingCommand() const override;
    QByteArray fileType(const Block &b) const override;
};

// ".pak"/".pk2": the kernel and flash images of the header as main blocks, the boot image of
// these packages never. As the transport library sends them: opened with "~upDate~", the flash
// image's file type without a number, and no "@NextDown" between blocks (each block begins
// with the boot loader's "<").
class PakNetworkTransfer : public BlockNetworkTransfer
{
public:
    explicit PakNetworkTransfer(bool pk2)
        : m_pk2(pk2)
    {
    }

protected:
    bool buildBlocks() override;
    bool sendBlocks() override;
    const char *openingName() const override { return "~upDate~"; }
    QByteArray openingCommand() const override;
    QByteArray fileType(const Block &b) const override { return "!FileType:" + b.code; }

private:
    const bool m_pk2;
};

class NfpNetworkTransfer : public NetworkTransferBase
{
protected:
    bool buildBlocks() override;
    bool sendBlocks() override;
    const char *openingName() const override { return "~upDate~"; }
    QByteArray openingCommand() const override;
    QByteArray fileType(const Block &b) const override;

private:
    int m_local = 0;
};

// The kit's update of one firmware file: ".nfp" and ".pak"/".pk2" in their own forms,
// everything else as ".bin". `switched` tells whether the reader accepted the opening switch
// command; `error` receives the failure's code (see NetworkTransferBase::error); `onStep`
// hears of each step as it begins.
bool runNetworkUpdate(const QString &path, const QString &suffix,
                                           IDataStreamReadWrite *adaptor, UpdateStatus *status,
                                           int frameSize, bool *switched = nullptr,
                                           int *error = nullptr,
                                           NetworkTransferBase::StepSink onStep = NetworkTransferBase::StepSink());
