import type { ComponentType, ReactNode } from 'react';
import type { SearchSource, SidebarSection } from '../manifest';

// What the features' runtimes hand the frame, kept apart from the frame itself so the feature list
// registers here without loading it.

let searchSources: readonly SearchSource[] = [];
let frameProviders: readonly ComponentType<{ children: ReactNode }>[] = [];
let frameOverlays: readonly ComponentType[] = [];
let sidebarSections: readonly SidebarSection[] = [];

/** Adds to a list and answers how to take the addition back. */
function adder<T>(get: () => readonly T[], set: (list: readonly T[]) => void) {
  return (items: readonly T[]): (() => void) => {
    const before = get();
    set([...before, ...items]);
    return () => set(before);
  };
}

/** The features' sources of the search palette. */
export const registerSearchSources = adder(() => searchSources, (list) => (searchSources = list));
export const registeredSearchSources = (): readonly SearchSource[] => searchSources;

/** What wraps the workspace frame (contexts its pages read), outermost first. */
export const registerFrameProviders = adder(() => frameProviders, (list) => (frameProviders = list));
export const registeredFrameProviders = (): readonly ComponentType<{ children: ReactNode }>[] => frameProviders;

/** What shows over the workspace frame while it is open (prompts, a feature's own dialogs). */
export const registerFrameOverlays = adder(() => frameOverlays, (list) => (frameOverlays = list));
export const registeredFrameOverlays = (): readonly ComponentType[] => frameOverlays;

/** The features' sections of the workspace sidebar. */
export const registerSidebarSections = adder(() => sidebarSections, (list) => (sidebarSections = list));
export const registeredSidebarSections = (): readonly SidebarSection[] => [...sidebarSections].sort((a, b) => a.order - b.order);

type WorkspacesHook = (organisationId: string | null | undefined) => readonly { id: string; name: string }[] | undefined;
const noWorkspaces: WorkspacesHook = () => undefined;
let workspacesHook: WorkspacesHook = noWorkspaces;

/** The hook that answers the organisation's workspaces (the first feature offering one); answers how to take it back. */
export function registerWorkspacesHook(hook: WorkspacesHook | undefined): () => void {
  const before = workspacesHook;
  if (hook) workspacesHook = hook;
  return () => {
    workspacesHook = before;
  };
}
export const registeredWorkspacesHook = (): WorkspacesHook => workspacesHook;
