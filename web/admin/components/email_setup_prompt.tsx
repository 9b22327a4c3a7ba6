import { lazy, Suspense, useState } from 'react';
import { useHasPermission } from '../../app/permissions';
import { shouldPromptEmailSetup } from '../lib/email_setup_prompt';
import { useEmailProvider } from '../queries';

const EmailSetupStep = lazy(() => import('./email_setup_step').then((m) => ({ default: m.EmailSetupStep })));

export const EMAIL_SETTINGS_PERMISSION = 'admin.organization.settings';

/**
 * Asks an administrator of an organisation without an outbound e-mail provider to set one up.
 * Completing or skipping it hides it until the workspace is opened again.
 */
export function EmailSetupPrompt({ organisationId }: { organisationId: string | null }) {
  const canConfigure = useHasPermission(EMAIL_SETTINGS_PERMISSION);
  const provider = useEmailProvider(organisationId, Boolean(organisationId) && canConfigure);
  const [dismissed, setDismissed] = useState(false);
  const shown = shouldPromptEmailSetup({
    organisationId,
    canConfigure,
    providerLoaded: provider.isSuccess,
    provider: provider.data,
    dismissed,
  });
  if (!shown) return null;
  const dismiss = () => setDismissed(true);
  return (
    <Suspense fallback={null}>
      <EmailSetupStep organisationId={organisationId} onComplete={dismiss} onSkip={dismiss} />
    </Suspense>
  );
}
