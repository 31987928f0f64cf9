// The Qt Gui headers, over the core ones, compiled once per build (QUILLON_PCH).
#pragma once

#include "pch_core.h"

#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
