export { SignInCard, type SignInCardProps } from './components/sign_in_card';
export { ForcedPasswordChange, PASSWORD_CHANGE_TEXT } from './components/forced_password_change';
export { ForcedPasswordChangeSlot } from './components/forced_password_change_slot';
export { SIGN_IN_TEXT, SIGN_IN_MESSAGES, cardTexts } from './lib/sign_in_texts';
export { PASSWORD_CHANGE_MESSAGES } from './lib/password_change_checks';
