/** Query keys of the start-up gates. */
export const startupKeys = {
  accessToken: () => ['access-token'] as const,
  storedSession: () => ['stored-session'] as const,
};
