// The guest call screen a feature offers, handed over once by the feature list.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { GuestScreenLoader, GuestScreenProps } from '../manifest';

let registered: LazyExoticComponent<ComponentType<GuestScreenProps>> | null = null;

/** Takes the loader of the guest screen; answers how to take it back. */
export function registerGuestScreen(loader: GuestScreenLoader | undefined): () => void {
  registered = loader ? lazy(loader) : null;
  return () => {
    registered = null;
  };
}

/** The registered guest screen, or null while no feature offers one. */
export const registeredGuestScreen = () => registered;
