// The pixel-shader constant map.
