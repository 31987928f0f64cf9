// The flite voice of Qt TextToSpeech, created and speaking, with a private PulseAudio server
// (null sink) standing in for the workstation's sound card.
#include "common/core/error.h"
#include "common/platform/texttospeechvoice.h"
#include "tests/support/soundserver.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TVoiceSpeaksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(FSound.Start(), qPrintable(FSound.Error())); }
    void flite_isCreatedAndSpeaksTextsInOrder();
    void burstWhileMessagesKeepArriving_thenVoiceReleasedMidSentence();

private:
    SoundServer FSound;
};

void TVoiceSpeaksTest::flite_isCreatedAndSpeaksTextsInOrder()
{
    std::unique_ptr<Quillon::TTextToSpeechVoice> voice;
    try {
        voice = Quillon::CreateTextToSpeechVoice(Quillon::TTextToSpeechVoiceFactory::DefaultEngine);
    } catch (const Quillon::Error& error) {
        QFAIL(qPrintable(error.message()));
    }
    QSignalSpy spoken(voice.get(), &Quillon::TTextToSpeechVoice::Spoken);
    QSignalSpy failed(voice.get(), &Quillon::TTextToSpeechVoice::Failed);

    // Handed over back to back: the second must wait for the first, not cut it off. An empty text,
    // which the engine would never report as done, must not hold up the one after it.
    Quillon::TVoice& seam = *voice;
    seam.Speak(u" hello there"_s);
    seam.Speak(QString());
    seam.Speak(u" the lesson starts now"_s);

    QTRY_COMPARE_WITH_TIMEOUT(spoken.count() + failed.count(), 2, 15000);
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().at(1).toString()));
    QCOMPARE(spoken.at(0).at(0).toString(), u" hello there"_s);
    QCOMPARE(spoken.at(1).at(0).toString(), u" the lesson starts now"_s);
}

// A busy class: a burst of audio messages, more arriving every few milliseconds while the voice is
// speaking, and the voice let go in the middle of a sentence (the console releasing it at its end),
// then a new one made and let go again at once. The engine's audio thread must outlive none of it.
void TVoiceSpeaksTest::burstWhileMessagesKeepArriving_thenVoiceReleasedMidSentence()
{
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<Quillon::TTextToSpeechVoice> voice;
        try {
            voice = Quillon::CreateTextToSpeechVoice(Quillon::TTextToSpeechVoiceFactory::DefaultEngine);
        } catch (const Quillon::Error& error) {
            QFAIL(qPrintable(error.message()));
        }
        QSignalSpy spoken(voice.get(), &Quillon::TTextToSpeechVoice::Spoken);
        QSignalSpy failed(voice.get(), &Quillon::TTextToSpeechVoice::Failed);
        for (int i = 0; i < 12; ++i)
            voice->Speak(u" yes"_s);
        QTimer arriving;
        int sent = 12;
        QObject::connect(&arriving, &QTimer::timeout, voice.get(),
                         [&] { voice->Speak(u" ok %1"_s.arg(++sent)); });
        arriving.start(15);
        QTRY_VERIFY_WITH_TIMEOUT(spoken.count() >= 6, 30000);
        // In the order given, and none cut off by the next.
        QCOMPARE(spoken.at(0).at(0).toString(), u" yes"_s);
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().at(1).toString()));
        arriving.stop();
        voice->Speak(u" a longer sentence that is still being spoken when the voice goes"_s);
        QTest::qWait(150 * round);
        voice.reset();
        QTest::qWait(50);
    }
}

QTEST_GUILESS_MAIN(TVoiceSpeaksTest)
#include "test_voicespeaks.moc"
