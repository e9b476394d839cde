#pragma once
// Everything of the C++ OpenFX layer in one include.
#include "ofxsCore.h"
#include "ofxsImageEffect.h"
#include "ofxsMultiThread.h"
#include "ofxsParam.h"
#include "ofxsProcessing.h"
