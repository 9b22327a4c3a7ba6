import { useMfaStatus } from '../../query';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { PasswordForm } from './password_form';
import { SectionFrame } from './section_frame';
import { TwoFactorSection } from './two_factor_section';

export function PrivacySection() {
  const mfa = useMfaStatus();
  return (
    <SectionFrame title={SETTINGS_TEXT.privacy.title}>
      <PasswordForm mfaEnabled={mfa.data?.enabled === true} />
      <TwoFactorSection />
    </SectionFrame>
  );
}
