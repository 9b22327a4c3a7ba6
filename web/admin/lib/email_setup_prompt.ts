import type { EmailProviderSettings } from '../types';

export interface EmailSetupPromptFacts {
  organisationId: string | null;
  /** The member holds `admin.organization.settings`. */
  canConfigure: boolean;
  providerLoaded: boolean;
  provider: EmailProviderSettings | null | undefined;
  /** Completed or skipped since the workspace opened. */
  dismissed: boolean;
}

/**
 * Whether the workspace asks for the organisation's SMTP server: only an administrator, only once
 * the provider has loaded and is none, and not again after completing or skipping it.
 */
export function shouldPromptEmailSetup(facts: EmailSetupPromptFacts): boolean {
  return Boolean(facts.organisationId) && facts.canConfigure && facts.providerLoaded && facts.provider === null && !facts.dismissed;
}
