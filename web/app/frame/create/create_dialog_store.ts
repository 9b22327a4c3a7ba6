import { create } from 'zustand';
import type { CreateKind } from './create_form';

interface CreateDialogState {
  kind: CreateKind | null;
  open(kind: CreateKind): void;
  close(): void;
}

/** Which create dialog is open; any screen may open one. */
export const useCreateDialogStore = create<CreateDialogState>((set) => ({
  kind: null,
  open: (kind) => set({ kind }),
  close: () => set({ kind: null }),
}));

export const openCreateDialog = (kind: CreateKind) => useCreateDialogStore.getState().open(kind);
