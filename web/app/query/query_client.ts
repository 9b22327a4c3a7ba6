import { MutationCache, QueryCache, QueryClient } from '@tanstack/react-query';
import { DEFAULT_ERROR_MESSAGE } from '../api';
import { notifyError, notifyErrorThrottled } from './error_toasts';

/** Query metadata a hook may set. */
export interface AppQueryMeta extends Record<string, unknown> {
  /** The screen reports this query's (or mutation's) failure itself. */
  suppressErrorToast?: boolean;
}

declare module '@tanstack/react-query' {
  interface Register {
    queryMeta: AppQueryMeta;
    mutationMeta: AppQueryMeta;
  }
}

/**
 * The page's query cache: no refetch when the window regains focus, no
 * automatic retry (hooks that want one say so), one throttled error toast for
 * failed queries unless they opt out, and an error toast for every failed
 * mutation unless it opts out (its own error handler runs as well).
 */
export function createAppQueryClient(): QueryClient {
  return new QueryClient({
    queryCache: new QueryCache({
      onError: (error, query) => {
        if (query.meta?.suppressErrorToast) return;
        notifyErrorThrottled(error, DEFAULT_ERROR_MESSAGE);
      },
    }),
    mutationCache: new MutationCache({
      onError: (error, _variables, _context, mutation) => {
        if (mutation.meta?.suppressErrorToast) return;
        notifyError(error, DEFAULT_ERROR_MESSAGE);
      },
    }),
    defaultOptions: {
      queries: { refetchOnWindowFocus: false, retry: false },
      mutations: { retry: false },
    },
  });
}

export const queryClient: QueryClient = createAppQueryClient();
