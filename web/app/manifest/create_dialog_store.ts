import { create } from 'zustand';

/**
 * The kinds of record a member creates from the quick actions; each feature
 * adds its own from its definition file:
 *
 *     declare module '../app/manifest' { interface CreateKinds { 'channel': true } }
 */
export interface CreateKinds {}
export type CreateKind = keyof CreateKinds & string;

interface CreateDialogState {
  kind: CreateKind | null;
  /** The workspace to create in when none is active (a channel screen passes its channel's). */
  fallbackWorkspaceId: string | null;
  open(kind: CreateKind, fallbackWorkspaceId?: string | null): void;
  close(): void;
}

/** Which create dialog is open; any screen may open one. */
export const useCreateDialogStore = create<CreateDialogState>((set) => ({
  kind: null,
  fallbackWorkspaceId: null,
  open: (kind, fallbackWorkspaceId = null) => set({ kind, fallbackWorkspaceId }),
  close: () => set({ kind: null, fallbackWorkspaceId: null }),
}));

export const openCreateDialog = (kind: CreateKind, fallbackWorkspaceId?: string | null) =>
  useCreateDialogStore.getState().open(kind, fallbackWorkspaceId);
