/*
 * Declares high(), which high.cpp works out from low().
 */
#pragma once
int high();
