import type { SearchSource } from '../../manifest';

// Kept apart from the sources themselves, so the feature list registers here without loading the frame.
let registered: readonly SearchSource[] = [];

/** The features' sources, handed over once their runtimes are loaded; answers how to take them back. */
export function registerSearchSources(sources: readonly SearchSource[]): () => void {
  const before = registered;
  registered = [...registered, ...sources];
  return () => {
    registered = before;
  };
}

export function registeredSearchSources(): readonly SearchSource[] {
  return registered;
}
