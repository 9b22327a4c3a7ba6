import { useEffect, useRef } from 'react';
import { trackTutorialEvent } from './api';
import { unmatchedSearch } from './tutorial_selection';

/** How long typing must pause before a search that finds nothing is reported. */
export const NO_RESULTS_DELAY_MS = 800;

/**
 * Reports a tutorial search that finds nothing ("search_no_results" with the
 * query), once per text while the tab is open, after typing has paused.
 */
export function useNoResultsReport(search: string, matches: number): void {
  const reported = useRef(new Set<string>());
  useEffect(() => {
    const query = unmatchedSearch(search, matches);
    if (!query || reported.current.has(query)) return;
    const timer = setTimeout(() => {
      reported.current.add(query);
      void trackTutorialEvent({ eventKey: `search_no_results:${crypto.randomUUID()}`, eventType: 'search_no_results', metadata: { query } });
    }, NO_RESULTS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [search, matches]);
}
