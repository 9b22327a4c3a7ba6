import { useState } from 'react';
import type { Organisation, User } from '../api';
import { useAppStore } from '../navigation';
import { registeredWorkspacesHook } from './runtime_registry';

export interface FrameIdentity {
  me: User | undefined;
  organisation: Organisation | undefined;
  organisations: Organisation[];
}

export const FRAME_FALLBACK = { product: 'Zentrova One', slug: 'workspace', sidebarName: 'Workspace' };

/** The workspace's name: the active workspace's, else the organisation's first workspace's, else the organisation's, else `fallback`. */
export function workspaceName(
  organisation: Organisation | undefined,
  fallback = FRAME_FALLBACK.product,
  workspaces: readonly { id: string; name: string }[] = [],
  activeWorkspaceId: string | null = null,
): string {
  const active = workspaces.find((w) => w.id === activeWorkspaceId);
  return active?.name || workspaces[0]?.name || organisation?.name || fallback;
}

/** `workspaceName` over the organisation's workspaces and the active one. */
export function useWorkspaceName(organisation: Organisation | undefined, fallback = FRAME_FALLBACK.product): string {
  const activeWorkspaceId = useAppStore((s) => s.activeWorkspaceId);
  // The hook is fixed once the features' runtimes are loaded.
  const [useWorkspaces] = useState(registeredWorkspacesHook);
  const workspaces = useWorkspaces(organisation?.id);
  return workspaceName(organisation, fallback, workspaces ?? [], activeWorkspaceId);
}

export function organisationSlugOf(organisation: Organisation | undefined): string {
  return organisation?.slug || FRAME_FALLBACK.slug;
}
