#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "script/runtime/host_objects.h"
#include "script/runtime/objects.h"

namespace quorvel::script {

// What a script catches. It shows the read-only members "message", "charIndex", "line" and "stack".
class ErrorObject final : public ObjectValue {
 public:
  explicit ErrorObject(Text message = {});

  // The message, and below it one line for each frame.
  std::string GetFullErrorInfo() const;
  std::string DumpCallStack() const;

  void VisitReferences(ReferenceVisitor& visit) override;

  Text Message;
  Ref<HostList> CallStack;  // of `CallScopeObject`s, innermost first; none for an error without a place
  int CharIndex = 0;
  int Line = 0;
  Value CustomeErrorObject;  // what the script threw
};

// A failure of one of the host's own operations. A script's `try` sees it only once it has left a call, which turns it
// into a script error; so does leaving the machine.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // Where it was thrown, with the calls that led there; noted by the first call that it leaves, and taken by the
  // script error that it becomes.
  Ref<ErrorObject> Error;
};

// The base of all script errors.
class QelScriptException : public std::runtime_error {
 public:
  explicit QelScriptException(const std::string& message);
  explicit QelScriptException(Ref<ErrorObject> error, std::exception_ptr inner = nullptr);
  // Without an error object, until it leaves a call.
  QelScriptException(const std::string& message, std::exception_ptr inner);

  std::string GetFullErrorInfo() const { return Error ? Error->GetFullErrorInfo() : what(); }

  Ref<ErrorObject> Error;
  std::exception_ptr InnerException;
};

class QelScriptCompilingException : public QelScriptException {
 public:
  using QelScriptException::QelScriptException;
};

class QelScriptRuntimeException : public QelScriptException {
 public:
  using QelScriptException::QelScriptException;
};

class QelScriptAssertionException : public QelScriptRuntimeException {
 public:
  using QelScriptRuntimeException::QelScriptRuntimeException;
};

class CallStackOverflowException : public QelScriptRuntimeException {
 public:
  CallStackOverflowException() : QelScriptRuntimeException("Call stack overflow.") {}
};

// Ends a run that broke a limit or lost its machine. The host logs it like any script error; `try` cannot catch it.
class ScriptAbortedException : public QelScriptRuntimeException {
 public:
  using QelScriptRuntimeException::QelScriptRuntimeException;
};

}  // namespace quorvel::script
