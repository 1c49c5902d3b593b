#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace zentrel {

// Every event handler of the program runs through this guard: an error ends the handler, is shown in a
// critical message box captioned with the application title, and the program runs on. What the handler
// had done before the error stays done.
class HandlerGuard {
  public:
    using Presenter = std::function<void(const QString& caption, const QString& message)>;

    static void setCaption(const QString& caption);
    static QString caption();

    // Tests put a recorder here so that no modal box opens; an empty presenter brings the box back.
    static void setPresenter(Presenter presenter);

    static void run(const std::function<void()>& handler);

    // A slot without arguments that runs the handler through the guard.
    template <typename F> static auto wrap(F handler) {
        return [handler = std::move(handler)]() { run(handler); };
    }

  private:
    static void report(const std::exception& error);
};

} // namespace zentrel
