/*
 * Runs a callable and returns its result code, or prints the exception it threw to stderr and
 * returns an error code instead.
 */
#pragma once

#include "augment/augment.h"

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <exception>
#include <iostream>
#include <new>

namespace aug {

// Nothing may leave the library as an exception: the studio calls it through C.
template<typename Call> int32_t guarded(Call &&call) noexcept
{
    // The specific types derive from std::exception, so their handlers must stand before it.
    // Behind it, a JSON failure would return the general argument error.
    try {
        return call();
    } catch (const nlohmann::json::exception &e) {
        std::cerr << "Invalid annotation: " << e.what() << std::endl;
        return AUG_ERR_ANNOTATION_INVALID;
    } catch (const cv::Exception &e) {
        std::cerr << "Error: " << e.err << std::endl;
    } catch (const std::bad_alloc &) {
        std::cerr << "Error: out of memory" << std::endl;
    } catch (const std::exception &e) {
        std::cerr << "Error: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "Error: unexpected failure" << std::endl;
    }
    return AUG_ERR_ARGUMENT;
}

} // namespace aug
