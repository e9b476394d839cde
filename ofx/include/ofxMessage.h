#ifndef OFX_MESSAGE_H
#define OFX_MESSAGE_H

/* Messages and questions to the user. The text is a printf format followed by
 * its arguments; pass "%s" and the text unless the text is a literal. */
#include "ofxCore.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxMessageError "OfxMessageError"
#define kOfxMessageFatal "OfxMessageFatal"
#define kOfxMessageLog "OfxMessageLog"
#define kOfxMessageMessage "OfxMessageMessage"
#define kOfxMessageQuestion "OfxMessageQuestion"
#define kOfxMessageSuite "OfxMessageSuite"
#define kOfxMessageWarning "OfxMessageWarning"

typedef struct OfxMessageSuiteV1 {
  OfxStatus (*message)(void* handle, const char* messageType, const char* messageId,
                       const char* format, ...);
} OfxMessageSuiteV1;

typedef struct OfxMessageSuiteV2 {
  OfxStatus (*message)(void* handle, const char* messageType, const char* messageId,
                       const char* format, ...);
  OfxStatus (*setPersistentMessage)(void* handle, const char* messageType, const char* messageId,
                                    const char* format, ...);
  OfxStatus (*clearPersistentMessage)(void* handle);
} OfxMessageSuiteV2;

#ifdef __cplusplus
}
#endif

#endif
