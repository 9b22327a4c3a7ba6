import { useQuery, type QueryClient } from '@tanstack/react-query';
import { useActiveOrganisationKey } from '../../query';
import { getTutorialCatalog } from './api';

export const tutorialKeys = {
  all: ['tutorials'] as const,
  catalog: (org: string) => ['tutorials', 'catalog', org] as const,
  one: (slug: string | null) => ['tutorials', 'one', slug] as const,
};

/** The member's tutorials in the active organisation, with their progress. */
export function useTutorialCatalog(enabled = true) {
  const org = useActiveOrganisationKey();
  return useQuery({ queryKey: tutorialKeys.catalog(org), queryFn: getTutorialCatalog, staleTime: 60_000, enabled });
}

/** Starting, progressing and completing a tutorial change what every tutorial query shows. */
export const refreshTutorials = (client: QueryClient) => client.invalidateQueries({ queryKey: tutorialKeys.all });
