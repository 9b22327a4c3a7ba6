// The open composer windows, in memory (lost on reload).
import { create } from 'zustand';
import { composeWindowId } from './lib/compose';
import type { ComposeSeed } from './lib/seeds';

export interface ComposeWindow {
  id: string;
  seed: ComposeSeed;
  minimized: boolean;
}

interface ComposeWindowState {
  windows: ComposeWindow[];
  open(seed: ComposeSeed): string;
  close(id: string): void;
  minimize(id: string, minimized: boolean): void;
}

export const useComposeWindowStore = create<ComposeWindowState>((set) => ({
  windows: [],
  open(seed) {
    const id = composeWindowId();
    set((s) => ({ windows: [...s.windows, { id, seed, minimized: false }] }));
    return id;
  },
  close: (id) => set((s) => ({ windows: s.windows.filter((w) => w.id !== id) })),
  minimize: (id, minimized) => set((s) => ({ windows: s.windows.map((w) => (w.id === id ? { ...w, minimized } : w)) })),
}));

export const openComposeWindow = (seed: ComposeSeed) => useComposeWindowStore.getState().open(seed);
