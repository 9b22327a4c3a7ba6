import { useSyncExternalStore } from 'react';
import type { SfuClient, SfuState } from './sfu_client';

/** The state of a call's relay client, re-rendering on every change. */
export function useSfuState(client: SfuClient): SfuState {
  return useSyncExternalStore(client.subscribe, client.getState, client.getState);
}
