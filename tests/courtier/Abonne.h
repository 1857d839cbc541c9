// Un client MQTT des essais (libmosquitto) et ce que son fil réseau rapporte, sous un verrou :
// chaque attente guette un rapport, avec une échéance qui n'est atteinte qu'en panne.
#pragma once

#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace essai {

inline constexpr auto kEcheance = std::chrono::seconds(60);

struct TMessage {
  std::string sujet;
  std::string contenu;
  int qos = -1;
  bool retenu = true;
};

// Un client et ce que son fil réseau a rapporté, sous un verrou ; chaque attente guette un
// rapport, avec l'échéance.
class TAbonne {
 public:
  explicit TAbonne(const std::string& identifiant, bool sessionPropre = true)
      : mosq_(mosquitto_new(identifiant.c_str(), sessionPropre, this)) {
    mosquitto_connect_callback_set(mosq_, [](mosquitto*, void* moi, int rc) {
      static_cast<TAbonne*>(moi)->Rapporte([&](TAbonne& c) { c.connack = rc; });
    });
    mosquitto_disconnect_callback_set(mosq_, [](mosquitto*, void* moi, int rc) {
      static_cast<TAbonne*>(moi)->Rapporte([&](TAbonne& c) { c.deconnexions.push_back(rc); });
    });
    mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* moi, int mid, int n, const int* qos) {
      static_cast<TAbonne*>(moi)->Rapporte([&](TAbonne& c) {
        if (n == 1) c.abonnements.push_back({mid, qos[0]});
      });
    });
    mosquitto_message_callback_set(mosq_, [](mosquitto*, void* moi, const mosquitto_message* m) {
      TMessage message{m->topic, std::string(static_cast<const char*>(m->payload),
                                             static_cast<std::size_t>(m->payloadlen)),
                       m->qos, m->retain};
      static_cast<TAbonne*>(moi)->Rapporte([&](TAbonne& c) { c.messages.push_back(message); });
    });
    mosquitto_log_callback_set(mosq_, [](mosquitto*, void* moi, int, const char* ligne) {
      static_cast<TAbonne*>(moi)->Rapporte([&](TAbonne& c) { c.journal += std::string(ligne) + "\n"; });
    });
  }
  ~TAbonne() {
    if (fil_) {
      mosquitto_disconnect(mosq_);
      mosquitto_loop_stop(mosq_, false);
    }
    mosquitto_destroy(mosq_);
  }
  TAbonne(const TAbonne&) = delete;
  TAbonne& operator=(const TAbonne&) = delete;

  mosquitto* operator*() const { return mosq_; }
  void FilDemarre() { fil_ = true; }

  template <class Condition>
  bool Attends(Condition condition) {
    std::unique_lock verrou(mutex_);
    return change_.wait_for(verrou, kEcheance, [&] { return condition(*this); });
  }
  template <class Lecture>
  auto Lis(Lecture lecture) {
    std::lock_guard verrou(mutex_);
    return lecture(*this);
  }

  // Rapports du fil réseau, lus sous le verrou.
  std::optional<int> connack;
  std::vector<int> deconnexions;
  std::vector<std::pair<int, int>> abonnements;  // numéro du message, qos accordée
  std::vector<TMessage> messages;
  std::string journal;

 private:
  template <class Ecriture>
  void Rapporte(Ecriture ecriture) {
    {
      std::lock_guard verrou(mutex_);
      ecriture(*this);
    }
    change_.notify_all();
  }

  mosquitto* mosq_;
  bool fil_ = false;
  std::mutex mutex_;
  std::condition_variable change_;
};

}  // namespace essai
