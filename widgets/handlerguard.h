#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace zentrel {

// Every event handler of the program runs through this guard: an error ends the handler, is shown in a
// critical message box captioned with the application title, and the program runs on. What the handler
// had done before the error stays done. The program makes one and gives it to each window it creates.
class HandlerGuard {
  public:
    using Presenter = std::function<void(const QString& caption, const QString& message)>;

    // The program gives the critical message box as the presenter; tests give a recorder, so that no modal
    // box opens.
    HandlerGuard(QString caption, Presenter presenter);

    const QString& caption() const { return m_caption; }

    void run(const std::function<void()>& handler) const;

    // A slot without arguments that runs the handler through the guard; the guard outlives the windows.
    template <typename F> auto wrap(F handler) const {
        return [this, handler = std::move(handler)]() { run(handler); };
    }

  private:
    void report(const std::exception& error) const;

    QString m_caption;
    Presenter m_presenter;
};

} // namespace zentrel
