/*
 * Runs each storage operation as one keychain job: makeJob configures it, run starts it and
 * suspends until it has finished, and the caller then reads the outcome from the job. The job is
 * owned by the calling coroutine, which keeps it alive through the wait.
 */
#include "core/network/keychain_secure_storage.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace orvane {

namespace {

// Deletion is deferred because the coroutine may resume inside the job's finished signal.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename JobType>
std::unique_ptr<JobType, DeleteLater> makeJob(const QString& service, const QString& key)
{
    std::unique_ptr<JobType, DeleteLater> job(new JobType(service));
    // Jobs delete themselves after finishing by default; here the unique_ptr owns them, and
    // error() and textData() are still read afterwards.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainSecureStorage::KeychainSecureStorage(QString service) : m_service(std::move(service)) { }

// Reports no result itself: callers must check job->error() once this returns.
QCoro::Task<void> KeychainSecureStorage::run(QKeychain::Job* job)
{
    // The job may report synchronously from start(), before a coroutine
    // could be waiting for the signal; the flag covers that case.
    auto finished = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [finished] { *finished = true; });
    job->start();
    if (!*finished) {
        co_await qCoro(job, &QKeychain::Job::finished);
    }
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError) {
        co_return job->textData();
    }
    // A missing entry is an ordinary answer and is not logged. Callers get no value in both cases.
    if (job->error() != QKeychain::EntryNotFound) {
        m_logger.warning(QStringLiteral("Could not read \"%1\" from the keychain").arg(key), job->errorString());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> KeychainSecureStorage::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError) {
        m_logger.error(QStringLiteral("Could not write \"%1\" to the keychain").arg(key), job->errorString());
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> KeychainSecureStorage::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // An entry that was not there counts as removed, so removing a key twice succeeds both times.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        m_logger.error(QStringLiteral("Could not delete \"%1\" from the keychain").arg(key), job->errorString());
        co_return false;
    }
    co_return true;
}

} // namespace orvane
