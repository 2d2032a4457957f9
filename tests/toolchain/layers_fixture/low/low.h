/*
 * Declares low(), which low.cpp computes as one less than high().
 */
#pragma once
int low();
