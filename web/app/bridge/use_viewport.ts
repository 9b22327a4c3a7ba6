import { useEffect, useState } from 'react';
import { currentDevice, devicePlatform, formFactor, type DevicePlatform, type FormFactor } from './device';

export interface Viewport {
  platform: DevicePlatform;
  formFactor: FormFactor;
  isTouch: boolean;
  isShell: boolean;
  width: number;
  height: number;
}

export function readViewport(): Viewport {
  const device = currentDevice();
  const width = typeof window !== 'undefined' ? window.innerWidth : 0;
  const height = typeof window !== 'undefined' ? window.innerHeight : 0;
  const platform = devicePlatform(device);
  return {
    platform,
    formFactor: formFactor(platform, width, height, device),
    isTouch: (typeof window !== 'undefined' && 'ontouchstart' in window) || device.maxTouchPoints > 1,
    isShell: device.inShell,
    width,
    height,
  };
}

/** The device and window, recomputed on resize and orientation change and once right after mounting. */
export function useViewport(): Viewport {
  const [viewport, setViewport] = useState(readViewport);
  useEffect(() => {
    const update = () => setViewport(readViewport());
    update();
    window.addEventListener('resize', update);
    window.addEventListener('orientationchange', update);
    return () => {
      window.removeEventListener('resize', update);
      window.removeEventListener('orientationchange', update);
    };
  }, []);
  return viewport;
}
