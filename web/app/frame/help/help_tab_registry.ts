import type { HelpTabDefinition } from '../../manifest';

// The help centre's tabs that features add, kept apart from the help page so the feature list
// registers them without loading it.

let helpTabs: readonly HelpTabDefinition[] = [];

/** Adds the features' help tabs; answers how to take them back. */
export function registerHelpTabs(tabs: readonly HelpTabDefinition[]): () => void {
  const before = helpTabs;
  helpTabs = [...before, ...tabs];
  return () => {
    helpTabs = before;
  };
}

/** The features' help tabs, in their order. */
export const registeredHelpTabs = (): readonly HelpTabDefinition[] => [...helpTabs].sort((a, b) => a.order - b.order);
