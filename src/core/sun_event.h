#pragma once

// The moments of a day the sun marks: sunrise and sunset when the sun's upper edge touches the
// horizon, dawn and dusk at the ends of civil twilight.
enum class SunEvent { Sunrise, Sunset, Dawn, Dusk };
